/*
 * Lets CLI11 do the parsing but keeps the wording of usage errors here. ParseCommandLine first
 * scans argv for lone "-" and "--", then parses with extras allowed, so unknown options and
 * surplus arguments stay in the app instead of raising an error. LeftOver turns those extras into
 * a message, InOurWords rewords the errors CLI11 does throw, and both results go out through
 * UsageError, whose return value becomes the exit code. The whole-number helpers stand apart, for
 * checking values once parsing is done.
 */
#include "tools/cli/command_line.h"

#include <charconv>
#include <ostream>

#include "tools/cli/exit_codes.h"
#include "tools/cli/messages.h"
#include "tools/cli/progress.h"

namespace stalvo::cli {

namespace {

constexpr std::string_view kEndOfOptions = "--";
// Serves as a tag as well as text: ParseCommandLine recognises an unknown option by this ending on
// LeftOver's message, so both must keep using the same constant.
constexpr std::string_view kUnknown = ": unknown option";

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

std::string SubcommandList(const CLI::App& app) {
    std::string names;
    // The filter that accepts everything yields the subcommands the app defines; without a filter
    // CLI11 returns only those found on the command line.
    const auto all = app.get_subcommands([](const CLI::App*) { return true; });
    for (std::size_t i = 0; i < all.size(); ++i) {
        // Three names come out as "a, b or c" and two as "a or b"; a single name has no separator.
        names += (i == 0 ? "" : i + 1 == all.size() ? " or " : ", ") + all[i]->get_name();
    }
    return names;
}

bool HasSubcommands(const CLI::App& app) {
    return !app.get_subcommands([](const CLI::App*) { return true; }).empty();
}

// What CLI11 left over, without the end-of-options marker it keeps there.
std::vector<std::string> Extras(const CLI::App& app) {
    const auto parsed = app.get_subcommands();
    std::vector<std::string> extras = app.remaining();
    // The app's own leftovers win; those of the first parsed subcommand are read only when the app
    // has none.
    if (extras.empty() && !parsed.empty()) {
        extras = parsed.front()->remaining();
    }
    for (auto it = extras.begin(); it != extras.end(); ++it) {
        if (*it == kEndOfOptions) {
            // Only the first "--" is the marker. A second one is an ordinary argument and stays in
            // the list.
            extras.erase(it);
            break;
        }
    }
    return extras;
}

// What is wrong with a command line CLI11 took, or "" when nothing is. `afterEnd` is the
// number of the arguments that came after "--".
std::string LeftOver(const CLI::App& app, std::size_t afterEnd) {
    const std::vector<std::string> extras = Extras(app);
    if (extras.empty()) {
        return "";
    }
    // More leftovers than arguments after "--" means at least one came from before it. In `-x -- a
    // b` three are left against two, so -x is judged as an option; in `-- -x` it is one against
    // one, so -x is an operand.
    const std::string& first = extras.front();
    // An argument after "--" is never an option, whatever it looks like.
    const bool operand = extras.size() <= afterEnd;
    if (!operand && first.size() > 1 && first[0] == '-') {
        // Drops an attached value, so `--foo=3` is reported as `--foo`; without "=" the find gives
        // npos and the whole argument is kept.
        return first.substr(0, first.find('=')) + std::string(kUnknown);
    }
    if (HasSubcommands(app) && app.get_subcommands().empty()) {
        return Quoted(first) + ": unknown subcommand; the subcommands are " + SubcommandList(app);
    }
    return Quoted(first) + ": unexpected argument";
}

// The part of a CLI11 message before `marker`, or "" when the message does not hold it.
std::string Before(const std::string& text, std::string_view marker) {
    const auto at = text.find(marker);
    return at == std::string::npos ? std::string() : text.substr(0, at);
}

// Why no subcommand was found: the first argument is none, or there is no argument.
std::string NoSubcommand(const CLI::App& app, int argc, const char* const* argv) {
    // Each path through the body leaves the loop, so only argv[1] is ever examined.
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument(argv[i]);
        if (argument == kEndOfOptions) {
            break;
        }
        if (argument.size() > 1 && argument[0] == '-') {
            return std::string(argument.substr(0, argument.find('='))) + ": unknown option";
        }
        return Quoted(argument) + ": unknown subcommand; the subcommands are " +
               SubcommandList(app);
    }
    return "the subcommand is missing; it is one of " + SubcommandList(app);
}

// A CLI11 parse error in the tools' words.
std::string InOurWords(const CLI::App& app, const CLI::ParseError& error, int argc,
                       const char* const* argv) {
    // The cases below match both the exception type and CLI11's English wording. If that wording
    // changes, they fall through to the end and CLI11's own text is shown.
    const std::string what = error.what();
    if (dynamic_cast<const CLI::RequiredError*>(&error) != nullptr) {
        if (what.rfind("A subcommand", 0) == 0) {
            return NoSubcommand(app, argc, argv);
        }
        if (const std::string name = Before(what, " is required"); !name.empty()) {
            return name +
                   (name[0] == '-' ? ": the option is missing" : ": the argument is missing");
        }
    }
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) != nullptr) {
        if (const std::string name = Before(what, ": "); !name.empty() && name[0] == '-') {
            return name + ": the value is missing";
        }
    }
    if (dynamic_cast<const CLI::ExcludesError*>(&error) != nullptr) {
        const std::string name = Before(what, " excludes ");
        if (!name.empty()) {
            // " excludes " is 10 characters long: in "--a excludes --b" the name takes 3, so the
            // other option starts at 13.
            return name + ": cannot be given with " + what.substr(name.size() + 10);
        }
    }
    if (dynamic_cast<const CLI::ConversionError*>(&error) != nullptr) {
        if (const std::string name = Before(what, ": "); !name.empty() && name[0] == '-') {
            return name + ": takes no value";
        }
    }
    return what;
}

}  // namespace

const char* Version() {
    return STALVO_VERSION;
}

std::optional<int> ParseCommandLine(CLI::App& app, int argc, const char* const* argv,
                                    std::ostream& out, std::ostream& err,
                                    std::initializer_list<const CLI::Option*> standardInput) {
    app.set_version_flag("--version", app.get_name() + " " + Version(),
                         "Print the version and exit");
    // Extras are kept rather than refused so that the message can name them.
    app.allow_extras();
    // Each subcommand holds its own setting, and changing the app's does not reach subcommands
    // that already exist.
    for (CLI::App* sub : app.get_subcommands([](const CLI::App*) { return true; })) {
        sub->allow_extras();
    }
    std::size_t afterEnd = 0;
    std::size_t loneDashes = 0;
    for (int i = 1; i < argc; ++i) {
        if (argv[i] == kEndOfOptions) {
            // For `tool a -- b c`, argc is 5 and i is 2, which gives 2.
            afterEnd = static_cast<std::size_t>(argc - i - 1);
            break;
        }
        if (std::string_view(argv[i]) == "-") {
            if (standardInput.size() == 0) {
                // Refused before parsing, so this error comes out even when --help is also given.
                return UsageError(app, Quoted("-") + ": unexpected argument", err);
            }
            ++loneDashes;
        }
    }
    try {
        // The help and version exceptions derive from ParseError, so their handlers must stay
        // ahead of the general one or they would be reported as usage errors.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& help) {
        return app.exit(help, out, err) == 0 ? kExitDone : kExitUsage;
    } catch (const CLI::CallForAllHelp& help) {
        return app.exit(help, out, err) == 0 ? kExitDone : kExitUsage;
    } catch (const CLI::CallForVersion& version) {
        out << version.what() << "\n";
        return kExitDone;
    } catch (const CLI::ParseError& error) {
        // An option nobody knows says more than what is missing because of it (a misspelt
        // option usually is what the user meant to give).
        if (dynamic_cast<const CLI::RequiredError*>(&error) != nullptr) {
            if (const std::string wrong = LeftOver(app, afterEnd); wrong.ends_with(kUnknown)) {
                return UsageError(app, wrong, err);
            }
        }
        return UsageError(app, InOurWords(app, error, argc, argv), err);
    }
    // A parse that succeeds can still have leftovers, because extras were allowed above.
    const std::string wrong = LeftOver(app, afterEnd);
    if (!wrong.empty()) {
        return UsageError(app, wrong, err);
    }
    // Each lone "-" before "--" must have gone to an option that reads standard input.
    std::size_t taken = 0;
    for (const CLI::Option* option : standardInput) {
        for (const std::string& value : option->results()) {
            taken += value == "-" ? 1 : 0;
        }
    }
    // Two typed and one taken is an error. The test is not for equality because a "-" taken from
    // after "--" counts in `taken` but not in `loneDashes`.
    if (loneDashes > taken) {
        return UsageError(app, Quoted("-") + ": unexpected argument", err);
    }
    return std::nullopt;
}

int UsageError(const CLI::App& app, const std::string& message, std::ostream& err) {
    WriteMessage(err, app.get_name(), message + " (try --help)");
    return kExitUsage;
}

std::optional<std::uint64_t> ParseWholeNumber(std::string_view text, std::uint64_t low,
                                              std::uint64_t high) {
    std::uint64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, fault] = std::from_chars(text.data(), end, value);
    // from_chars accepts no leading space or sign and reports overflow through `fault`. It stops
    // quietly at the first non-digit, so "12x" is caught only by comparing `stop` with `end`. Both
    // bounds are inclusive.
    if (text.empty() || fault != std::errc() || stop != end || value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

// Checks nothing itself: pass the same bounds as to ParseWholeNumber, or the message names limits
// other than those applied.
std::string NotAWholeNumber(std::string_view option, std::string_view text, std::uint64_t low,
                            std::uint64_t high) {
    return std::string(option) + ": " + Quoted(text) + " is not a whole number from " +
           Grouped(low) + " to " + Grouped(high);
}

}  // namespace stalvo::cli
