#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

// The editors a source link can open, each started through its own command-line launcher.
enum class EditorKind {
    visualStudioCode,
    vscodium,
    intellijIdea,
    webStorm,
    zed,
    sublimeText,
    emacs,
    vim,
    custom,
};

struct EditorPreset {
    EditorKind kind;
    std::string_view id;      // the value kept in the preferences
    std::string_view name;    // as the user reads it, also in the failure dialog
    std::string_view program; // the launcher looked up on the search path; empty for a custom command
};

// In the order the Editor dialog lists them; the first is the default.
extern const std::array<EditorPreset, 9> kEditorPresets;

const EditorPreset& editorPreset(EditorKind kind);
// None for an id no preset has (a preference written by a later version, or edited by hand).
std::optional<EditorKind> editorKindFromId(std::string_view id);

// The user's editor: a preset, or a command of their own in which {file}, {line}, {column} and
// {project} stand for the frame's file (absolute), line, column and the project folder.
struct EditorChoice {
    EditorKind kind = EditorKind::visualStudioCode;
    std::string customCommand;
    bool operator==(const EditorChoice&) const = default;
};

// Where to open: a file relative to the project folder, at a line and column when known.
struct EditorTarget {
    std::string filePath;
    std::optional<int> line;
    std::optional<int> column;
    std::string projectPath;
};

// A program and its arguments, started without a shell: nothing in a file name can become a command.
struct EditorCommand {
    std::string program;
    std::vector<std::string> arguments;
    bool operator==(const EditorCommand&) const = default;
};

// A command text split into words as a shell would split it, without running one: white space
// separates words; '...' keeps everything literally; "..." keeps white space and takes \" and \\ as
// escapes; a backslash outside quotes keeps the next character. An unclosed quote or a trailing
// backslash gives none.
std::optional<std::vector<std::string>> splitCommandWords(std::string_view text);

// Why a custom command cannot be used ("The command is empty."), or none when it can.
std::optional<std::string> customCommandProblem(std::string_view text);

// The command that opens the target in the chosen editor; none for an unusable custom command. The
// placeholders of a custom command are replaced inside each word after splitting, so a file name
// with spaces or quotes stays one argument; an absent line or column stands as 1.
std::optional<EditorCommand> editorCommand(const EditorChoice& editor, const EditorTarget& target);

// The failure dialog's title and text when the editor's program could not be started.
std::string editorFailureTitle(const EditorChoice& editor);
std::string editorFailureText(const EditorChoice& editor);

} // namespace corvane
