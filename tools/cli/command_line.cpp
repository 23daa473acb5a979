#include "tools/cli/command_line.h"

#include <ostream>

#include "tools/cli/exit_codes.h"

namespace stalvo::cli {

namespace {

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

std::string SubcommandList(const CLI::App& app) {
    std::string names;
    const auto all = app.get_subcommands([](const CLI::App*) { return true; });
    for (std::size_t i = 0; i < all.size(); ++i) {
        names += (i == 0 ? "" : i + 1 == all.size() ? " or " : ", ") + all[i]->get_name();
    }
    return names;
}

// What is wrong with a command line CLI11 took, or "" when nothing is.
std::string LeftOver(const CLI::App& app) {
    const auto parsed = app.get_subcommands();
    const CLI::App& active = parsed.empty() ? app : *parsed.front();
    std::vector<std::string> extras = app.remaining();
    if (extras.empty()) {
        extras = active.remaining();
    }
    const bool hasSubcommands = !app.get_subcommands([](const CLI::App*) { return true; }).empty();
    if (!extras.empty()) {
        const std::string& first = extras.front();
        if (first.size() > 1 && first[0] == '-') {
            return "unknown option " + Quoted(first.substr(0, first.find('=')));
        }
        if (hasSubcommands && parsed.empty()) {
            return "unknown subcommand " + Quoted(first) + "; the subcommands are " +
                   SubcommandList(app);
        }
        return "unexpected argument " + Quoted(first);
    }
    if (hasSubcommands && parsed.empty()) {
        return "a subcommand is required: " + SubcommandList(app);
    }
    return "";
}

}  // namespace

std::optional<int> ParseCommandLine(CLI::App& app, int argc, const char* const* argv,
                                    std::ostream& out, std::ostream& err) {
    // Extras are kept rather than refused so that the message can name them.
    app.allow_extras();
    for (CLI::App* sub : app.get_subcommands([](const CLI::App*) { return true; })) {
        sub->allow_extras();
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& help) {
        return app.exit(help, out, err) == 0 ? kExitDone : kExitUsage;
    } catch (const CLI::CallForAllHelp& help) {
        return app.exit(help, out, err) == 0 ? kExitDone : kExitUsage;
    } catch (const CLI::ParseError& error) {
        return UsageError(app, error.what(), err);
    }
    const std::string wrong = LeftOver(app);
    if (!wrong.empty()) {
        return UsageError(app, wrong, err);
    }
    return std::nullopt;
}

int UsageError(const CLI::App& app, const std::string& message, std::ostream& err) {
    err << app.get_name() << ": " << message << " (try --help)\n";
    return kExitUsage;
}

}  // namespace stalvo::cli
