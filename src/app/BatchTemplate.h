// The batch mode --from-template: a card document made from a template as "New - Select From Templates" makes it.
#pragma once

struct CommandLine;

namespace BatchTemplate {

// Builds the card from the template with the personal information and the default layout of the program
// folder's preferences (the template's orientation) and saves it with its companion file. 0 on success,
// otherwise one line on standard error and a non-zero exit code.
int RunFromTemplate(const CommandLine& cl);

} // namespace BatchTemplate
