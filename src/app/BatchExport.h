// The batch modes --export (one side of the card as a picture) and --resave (the document read and written again).
#pragma once

struct CommandLine;

namespace BatchExport {

// The batch modes: 0 on success, otherwise one line on standard error and a non-zero exit code.
int RunExport(const CommandLine& cl);
int RunResave(const CommandLine& cl);

} // namespace BatchExport
