/*
 * Builds the program and argument list that open a file in the chosen editor, and the messages for
 * when that fails. editorCommand takes the program from the preset table and lays out file, line
 * and column in the way that editor's command line expects. A custom command is split into words
 * first and has its placeholders filled in afterwards. The result is a list of separate arguments,
 * not a shell line, so paths are not quoted. The failure text splits the custom command by the
 * same rules, so it names the program as the user wrote it.
 */
#include "extensions/editor_command.h"

#include "extensions/source_link.h"

#include <algorithm>
#include <utility>

namespace corvane {

// The first row doubles as the fallback of editorPreset, so its place matters. The custom row has
// no program because that comes from the user's text.
const std::array<EditorPreset, 9> kEditorPresets{{
    {EditorKind::visualStudioCode, "vscode", "Visual Studio Code", "code"},
    {EditorKind::vscodium, "vscodium", "VSCodium", "codium"},
    {EditorKind::intellijIdea, "intellij-idea", "IntelliJ IDEA", "idea"},
    {EditorKind::webStorm, "webstorm", "WebStorm", "webstorm"},
    {EditorKind::zed, "zed", "Zed", "zed"},
    {EditorKind::sublimeText, "sublime-text", "Sublime Text", "subl"},
    {EditorKind::emacs, "emacs", "Emacs", "emacsclient"},
    {EditorKind::vim, "vim", "Vim in a terminal", "x-terminal-emulator"},
    {EditorKind::custom, "custom", "Custom command", ""},
}};

// The reference points into the constant table and stays valid for the whole run.
const EditorPreset& editorPreset(EditorKind kind) {
    const auto found = std::find_if(kEditorPresets.begin(), kEditorPresets.end(),
                                    [kind](const EditorPreset& preset) { return preset.kind == kind; });
    return found == kEditorPresets.end() ? kEditorPresets.front() : *found;
}

std::optional<EditorKind> editorKindFromId(std::string_view id) {
    for (const EditorPreset& preset : kEditorPresets) {
        if (preset.id == id) {
            return preset.kind;
        }
    }
    return std::nullopt;
}

// Splits in the manner of a shell but expands nothing: variables and wildcards stay as typed.
// Quoted and bare parts that touch form one word, so a"b c"d is the single word "ab cd". An
// unclosed quote or a final backslash gives none; blank text gives an empty list.
std::optional<std::vector<std::string>> splitCommandWords(std::string_view text) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            if (inWord) {
                words.push_back(std::move(word));
                // A moved-from string has an unspecified value, so it is cleared before the next
                // word.
                word.clear();
                inWord = false;
            }
            continue;
        }
        // Set before the quotes are looked at, so that a pair of quotes with nothing between them
        // still counts as an (empty) word.
        inWord = true;
        if (c == '\'') {
            // Between single quotes everything is literal, backslashes included.
            const std::size_t close = text.find('\'', i + 1);
            if (close == std::string_view::npos) {
                return std::nullopt;
            }
            word.append(text.substr(i + 1, close - i - 1));
            i = close;
        } else if (c == '"') {
            bool closed = false;
            for (++i; i < text.size(); ++i) {
                if (text[i] == '"') {
                    closed = true;
                    break;
                }
                // Between double quotes a backslash escapes only a quote or another backslash;
                // before anything else it stays, so "C:\dir" keeps its own.
                if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == '"' || text[i + 1] == '\\')) {
                    ++i;
                }
                word.push_back(text[i]);
            }
            if (!closed) {
                return std::nullopt;
            }
        } else if (c == '\\') {
            if (i + 1 == text.size()) {
                return std::nullopt;
            }
            word.push_back(text[++i]);
        } else {
            word.push_back(c);
        }
    }
    if (inWord) {
        words.push_back(std::move(word));
    }
    return words;
}

std::optional<std::string> customCommandProblem(std::string_view text) {
    const std::optional<std::vector<std::string>> words = splitCommandWords(text);
    if (!words) {
        return "The command has an unclosed quote or ends in a backslash.";
    }
    // A command that starts with empty quotes has a word but no program to run.
    if (words->empty() || words->front().empty()) {
        return "The command is empty.";
    }
    return std::nullopt;
}

namespace {

std::string absoluteFile(const EditorTarget& target) {
    // A relative path is joined to the project folder with exactly one added slash where none is
    // there: "/work/shop" and "src/a.js" give "/work/shop/src/a.js". With no project folder it
    // stays relative.
    if (target.filePath.starts_with('/') || target.projectPath.empty()) {
        return target.filePath;
    }
    std::string path = target.projectPath;
    if (!path.ends_with('/')) {
        path += '/';
    }
    return path + target.filePath;
}

// One pass over the word: what a placeholder is replaced with is never read again, so a file or
// folder name that contains "{line}" stays as it is.
std::string substituted(std::string_view word,
                        const std::vector<std::pair<std::string_view, std::string>>& values) {
    std::string out;
    for (std::size_t i = 0; i < word.size();) {
        bool replaced = false;
        for (const auto& [placeholder, value] : values) {
            // Placeholders are matched anywhere in a word: "--at={line}:{column}" becomes
            // "--at=31:9". Braces that match none of them are copied character by character.
            if (word.substr(i).starts_with(placeholder)) {
                out += value;
                i += placeholder.size();
                replaced = true;
                break;
            }
        }
        if (!replaced) {
            out.push_back(word[i++]);
        }
    }
    return out;
}

std::optional<EditorCommand> customCommand(const std::string& text, const EditorTarget& target) {
    // This check is what allows the split result to be dereferenced and its first word to be taken
    // below.
    if (customCommandProblem(text)) {
        return std::nullopt;
    }
    std::vector<std::string> words = *splitCommandWords(text);
    const std::vector<std::pair<std::string_view, std::string>> values{
        {"{file}", absoluteFile(target)},
        {"{line}", std::to_string(target.line.value_or(1))},
        {"{column}", std::to_string(target.line ? target.column.value_or(1) : 1)},
        {"{project}", target.projectPath},
    };
    // Filling in after the split keeps a path with blanks in one argument. The program word is
    // filled in too, so it may start with "{project}".
    for (std::string& word : words) {
        word = substituted(word, values);
    }
    EditorCommand command{std::move(words.front()), {}};
    command.arguments.assign(std::make_move_iterator(words.begin() + 1),
                             std::make_move_iterator(words.end()));
    return command;
}

} // namespace

std::optional<EditorCommand> editorCommand(const EditorChoice& editor, const EditorTarget& target) {
    const EditorPreset& preset = editorPreset(editor.kind);
    const std::string program(preset.program);
    const std::string file = absoluteFile(target);
    // The built-in editors get a column only together with a line.
    const std::optional<int> column = target.line ? target.column : std::nullopt;
    switch (editor.kind) {
    case EditorKind::visualStudioCode:
    case EditorKind::vscodium:
        // Relative to the working directory, the project folder: what the launcher has always been given.
        return EditorCommand{program, {"-g", SourceLink::editorTarget(target.filePath, target.line, column)}};
    case EditorKind::intellijIdea:
    case EditorKind::webStorm: {
        EditorCommand command{program, {}};
        if (target.line) {
            command.arguments = {"--line", std::to_string(*target.line)};
            if (column) {
                command.arguments.insert(command.arguments.end(), {"--column", std::to_string(*column)});
            }
        }
        command.arguments.push_back(file);
        return command;
    }
    case EditorKind::zed:
    case EditorKind::sublimeText:
        // File and position travel as one argument, here built from the absolute path.
        return EditorCommand{program, {SourceLink::editorTarget(file, target.line, column)}};
    case EditorKind::emacs: {
        // -n: the client hands the file to the running editor and returns at once.
        EditorCommand command{program, {"-n"}};
        if (target.line) {
            // Gives "+31:9", or "+31" without a column; it has to come before the file it applies
            // to.
            command.arguments.push_back('+' + std::to_string(*target.line) +
                                        (column ? ':' + std::to_string(*column) : std::string()));
        }
        command.arguments.push_back(file);
        return command;
    }
    case EditorKind::vim: {
        // "-e" tells the terminal to run the words after it, so everything from "vim" on is Vim's
        // own command line.
        EditorCommand command{program, {"-e", "vim"}};
        if (target.line && column) {
            // "+31" can only name a line, so a column needs an Ex command: "+call cursor(31, 9)".
            // It is one argument despite its blanks.
            command.arguments.push_back("+call cursor(" + std::to_string(*target.line) + ", " +
                                        std::to_string(*column) + ")");
        } else if (target.line) {
            command.arguments.push_back('+' + std::to_string(*target.line));
        }
        command.arguments.push_back(file);
        return command;
    }
    case EditorKind::custom:
        return customCommand(editor.customCommand, target);
    }
    // Reached for a kind that no case above names.
    return std::nullopt;
}

std::string editorFailureTitle(const EditorChoice& editor) {
    return "Failed to Open " + std::string(editorPreset(editor.kind).name);
}

std::string editorFailureText(const EditorChoice& editor) {
    const EditorPreset& preset = editorPreset(editor.kind);
    switch (editor.kind) {
    case EditorKind::visualStudioCode:
        return "Make sure that you have Visual Studio Code's command line utilites installed to use this "
               "feature.";
    case EditorKind::vim:
        return "Make sure that a terminal (x-terminal-emulator) and Vim are installed to use this feature.";
    case EditorKind::custom: {
        const std::optional<std::vector<std::string>> words = splitCommandWords(editor.customCommand);
        // A problem is reported exactly when the split failed or there is no first word with text,
        // so past this point words->front() exists and is not empty.
        if (const std::optional<std::string> problem = customCommandProblem(editor.customCommand)) {
            return *problem + " Correct the custom command in the Editor settings.";
        }
        return "Make sure that \"" + words->front() +
               "\" is installed and on the search path, or correct the custom command in the Editor "
               "settings.";
    }
    default:
        return "Make sure that " + std::string(preset.name) + "'s command line launcher \"" +
               std::string(preset.program) + "\" is installed and on the search path to use this feature.";
    }
}

} // namespace corvane
