// The batch modes --export and --resave.
#pragma once

struct CommandLine;

namespace BatchExport {

// The batch modes: 0 on success, otherwise one line on standard error and a non-zero exit code.
int RunExport(const CommandLine& cl);
int RunResave(const CommandLine& cl);

} // namespace BatchExport
