#include "business/project_store.h"

#include "shared/text_file.h"
#include "shared/yaml_value.h"
#include "util/text.h"

#include <QStringList>

#include <filesystem>
#include <iostream>

namespace corvane {
namespace {

// Whether the folder has an entry of that name, of any kind: a file that is there but cannot be read
// (a named pipe, a symbolic link loop) is reported when the project connects, not taken for absent.
bool fileExists(const std::string& path) {
    // The link itself is examined, not its target, so a dangling link counts as present. Any other
    // error, such as a denied parent folder, counts as absent through the check of ec.
    std::error_code ec;
    return std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found && !ec;
}

std::string readPubspecName(const std::string& pubspecPath) {
    TextFileFailure failure;
    const std::optional<std::string> text = readTextFile(pubspecPath, &failure);
    if (!text) {
        throw std::runtime_error("Cannot read file, path = '" + pubspecPath + "'" +
                                 (failure.missing ? std::string() : " (" + failure.reason + ")"));
    }
    const YamlValue doc = YamlValue::parse(*text, pubspecPath);
    const YamlValue* name = doc.isMap() ? doc.find("name") : nullptr;
    // A document that is not a map is treated like one without the key: a pubspec holding just a
    // list reports type 'Null'.
    if (name == nullptr || !name->isText()) {
        const std::string found(name == nullptr ? "Null" : name->typeName());
        throw std::runtime_error("type '" + found + "' is not a subtype of type 'String'");
    }
    return name->asText();
}

} // namespace

ProjectPtr readServerProject(const std::string& path, const std::string& directory) {
    if (!endsWith(path, "_server")) {
        throw NotAServerProject("Not a server project: " + path +
                                " (the folder name does not end in \"_server\")");
    }
    const std::string& folder = directory.empty() ? path : directory;
    const std::string pubspecPath = folder + "/pubspec.yaml";
    std::string name;
    try {
        name = readPubspecName(pubspecPath);
    } catch (const std::exception& e) {
        throw BrokenPubspec(e.what(), pubspecPath);
    }
    for (const char* required : {"config/generator.yaml", "config/development.yaml"}) {
        if (!fileExists(folder + "/" + required)) {
            throw NotAServerProject("Not a server project: " + path + " (" + required + " is missing)");
        }
    }
    auto project = std::make_shared<Project>();
    project->path = path;
    project->directory = folder;
    project->name = std::move(name);
    project->runModes.push_back("development");
    for (const char* mode : {"staging", "production"}) {
        if (fileExists(folder + "/config/" + mode + ".yaml")) {
            project->runModes.push_back(mode);
        }
    }
    return project;
}

ProjectPtr readProjectFromDirectory(const std::string& path, const std::filesystem::path& startDirectory) {
    try {
        return readServerProject(path, resolveProjectPath(path, startDirectory));
    } catch (const NotAServerProject&) {
        return nullptr;
    } catch (const BrokenPubspec& e) {
        // The failure stays here: the caller just sees no project.
        std::cout << "Failed to load project: " << e.what() << '\n'
                  << "#0      readProjectFromDirectory (" << e.pubspecPath() << ")" << std::endl;
        return nullptr;
    }
}

std::string serverProjectPath(std::string_view chosenDirectory) {
    if (chosenDirectory.ends_with("_server")) {
        return std::string(chosenDirectory);
    }
    std::string_view base = chosenDirectory;
    // Stops at one character so that the root "/" is not emptied.
    while (base.size() > 1 && (base.ends_with('/') || base.ends_with('\\'))) {
        base.remove_suffix(1);
    }
    // Both separators are recognised: "/home/a/shop/" is trimmed to "/home/a/shop", its last part
    // is "shop", and the result is "/home/a/shop/shop_server".
    const size_t slash = base.find_last_of("/\\");
    const std::string_view last = slash == std::string_view::npos ? base : base.substr(slash + 1);
    // After trimming, only the root still ends with a slash; adding another would double it.
    const std::string_view separator = base.ends_with('/') ? "" : "/";
    return std::string(base) + std::string(separator) + std::string(last) + "_server";
}

std::string resolveProjectPath(const std::string& stored, const std::filesystem::path& startDirectory) {
    const std::filesystem::path path(stored);
    // An empty path is returned as it is, since joining it would yield the start directory itself.
    if (path.is_absolute() || stored.empty() || startDirectory.empty()) {
        return stored;
    }
    // Purely textual, without touching the disk: "../shop_server" from "/home/a/tools" becomes
    // "/home/a/shop_server". Symbolic links are not followed.
    return (startDirectory / path).lexically_normal().string();
}

ProjectList loadProjectsFromPrefs(const Preferences& prefs, const std::filesystem::path& startDirectory) {
    ProjectList projects;
    const auto stored = prefs.projects();
    if (!stored) {
        return projects;
    }
    for (const QString& path : *stored) {
        if (ProjectPtr project = readProjectFromDirectory(path.toStdString(), startDirectory)) {
            projects.push_back(std::move(project));
        }
    }
    return projects;
}

ProjectPtr loadCurrentProjectFromPrefs(const Preferences& prefs, const ProjectList& projects) {
    const auto stored = prefs.currentProjectPath();
    if (!stored) {
        return nullptr;
    }
    const std::string path = stored->toStdString();
    for (const ProjectPtr& project : projects) {
        if (project->path == path) {
            return project;
        }
    }
    return nullptr;
}

void storeProjectsInPrefs(Preferences& prefs, const ProjectList& projects) {
    QStringList paths;
    for (const ProjectPtr& project : projects) {
        // Saves the path held by the project, so an entry that was stored as relative is written
        // back in its resolved form.
        paths.append(QString::fromStdString(project->path));
    }
    prefs.setProjects(paths);
}

void storeCurrentProjectInPrefs(Preferences& prefs, const ProjectPtr& project) {
    // Null becomes nullopt, which removes the stored key.
    prefs.setCurrentProjectPath(project ? std::optional<QString>(QString::fromStdString(project->path))
                                        : std::nullopt);
}

} // namespace corvane
