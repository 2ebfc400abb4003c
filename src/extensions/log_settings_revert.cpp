/*
 * Reads, writes, compares and puts back log settings through one table of named fields whose
 * values travel as text. Overrides are matched by a key built from module and display name, and a
 * dotted path is that key plus a field name. A revert compares three states, before, after and
 * current, field by field, and edits a JSON-made copy of the current one. The summary compares
 * just before and after, using the same keys and field comparison.
 */
#include "extensions/log_settings_revert.h"

#include "extensions/log_settings_rules.h"
#include "extensions/runtime_settings_extension.h"
#include "util/errors.h"

#include <simdjson.h>

#include <charconv>
#include <cmath>
#include <functional>
#include <map>

namespace corvane {

namespace {

// One row of the field table. Both accessors use text, so comparing, setting from a path and
// putting back a value need no code per type.
struct Field {
    std::string name;
    std::function<std::string(const LogSettings&)> get;
    std::function<void(LogSettings&, std::string_view)> set;
};

std::string boolText(bool value) {
    return value ? "true" : "false";
}

// Without a precision, to_chars writes the shortest text that reads back as the same double,
// whatever the locale. That lets a revert restore a duration exactly by passing one record's text
// to another's setter, and makes comparing texts as good as comparing finite values.
std::string realText(double value) {
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

// The setter keeps the name pointer itself, not a copy of the text, so pass a string literal or
// something else that outlives the table.
Field boolField(const char* name, bool LogSettings::*member) {
    return {name, [member](const LogSettings& s) { return boolText(s.*member); },
            [member, name](LogSettings& s, std::string_view value) {
                if (value == "true") {
                    s.*member = true;
                } else if (value == "false") {
                    s.*member = false;
                } else {
                    throw ArgumentError(std::string(name) + " takes true or false, not \"" +
                                        std::string(value) + "\"");
                }
            }};
}

Field secondsField(const char* name, double LogSettings::*member) {
    return {name, [member](const LogSettings& s) { return realText(s.*member); },
            [member, name](LogSettings& s, std::string_view value) {
                double seconds = 0;
                const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), seconds);
                // Three checks beyond the sign: an empty or non-numeric text sets ec, a trailing
                // rest as in "1.5s" leaves end short of the text's end, and isfinite is needed
                // because from_chars also accepts "inf" and "nan". The member is written after all
                // of them, so a refused value changes nothing.
                if (ec != std::errc() || end != value.data() + value.size() || !std::isfinite(seconds) ||
                    seconds < 0) {
                    throw ArgumentError(std::string(name) + " takes a number of seconds, not \"" +
                                        std::string(value) + "\"");
                }
                s.*member = seconds;
            }};
}

// Built once on first use and constant afterwards, so pointers to its rows stay valid. Its order
// is the order of logSettingsFieldNames and of the fields a revert reports. A field missing here
// can be neither set by path nor noticed as changed.
const std::vector<Field>& fields() {
    static const std::vector<Field> table = [] {
        std::vector<Field> t;
        t.push_back({"logLevel",
                     [](const LogSettings& s) {
                         return std::string(
                             EnumTraits<LogLevel>::names[static_cast<std::size_t>(s.logLevel)]);
                     },
                     [](LogSettings& s, std::string_view value) {
                         // The position of a name is cast straight to the enum, and the getter
                         // does the reverse, so names must follow the enumerators' values from 0
                         // without gaps. The match is exact, including case.
                         const auto& names = EnumTraits<LogLevel>::names;
                         for (std::size_t i = 0; i < names.size(); ++i) {
                             if (names[i] == value) {
                                 s.logLevel = static_cast<LogLevel>(i);
                                 return;
                             }
                         }
                         throw ArgumentError("logLevel takes debug, info, warning, error or fatal, not \"" +
                                             std::string(value) + "\"");
                     }});
        t.push_back(boolField("logAllSessions", &LogSettings::logAllSessions));
        t.push_back(boolField("logAllQueries", &LogSettings::logAllQueries));
        t.push_back(boolField("logSlowSessions", &LogSettings::logSlowSessions));
        t.push_back(
            boolField("logStreamingSessionsContinuously", &LogSettings::logStreamingSessionsContinuously));
        t.push_back(boolField("logSlowQueries", &LogSettings::logSlowQueries));
        t.push_back(boolField("logFailedSessions", &LogSettings::logFailedSessions));
        t.push_back(boolField("logFailedQueries", &LogSettings::logFailedQueries));
        t.push_back(secondsField("slowSessionDuration", &LogSettings::slowSessionDuration));
        t.push_back(secondsField("slowQueryDuration", &LogSettings::slowQueryDuration));
        return t;
    }();
    return table;
}

const Field* fieldNamed(std::string_view name) {
    for (const Field& f : fields()) {
        if (f.name == name) {
            return &f;
        }
    }
    return nullptr;
}

// The overrides by key; the first of two with the same key, as getOverride finds it.
std::map<std::string, std::shared_ptr<LogSettingsOverride>> overridesByKey(const RuntimeSettings& settings) {
    std::map<std::string, std::shared_ptr<LogSettingsOverride>> out;
    for (const auto& o : settings.logSettingsOverrides) {
        // Entries without settings are left out, so users of the map can dereference both pointers
        // unchecked. The map shares the override objects with the record: a write through it
        // changes the record.
        if (o && o->logSettings) {
            out.emplace(overrideKey(*o), o);
        }
    }
    return out;
}

std::vector<std::string> changedFields(const LogSettings& a, const LogSettings& b) {
    std::vector<std::string> out;
    for (const Field& f : fields()) {
        // Compares the text forms, one field at a time, and so returns names in table order.
        if (f.get(a) != f.get(b)) {
            out.push_back(f.name);
        }
    }
    return out;
}

bool sameFields(const LogSettings& a, const LogSettings& b) {
    return changedFields(a, b).empty();
}

std::string levelWord(LogLevel level) {
    std::string name(EnumTraits<LogLevel>::names[static_cast<std::size_t>(level)]);
    // "debug" becomes "Debug". The cast matters because toupper is undefined for negative char
    // values.
    name[0] = char(std::toupper(static_cast<unsigned char>(name[0])));
    return name;
}

} // namespace

const std::vector<std::string>& logSettingsFieldNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const Field& f : fields()) {
            out.push_back(f.name);
        }
        return out;
    }();
    return names;
}

std::optional<std::string> logSettingsFieldValue(const LogSettings& settings, std::string_view field) {
    const Field* f = fieldNamed(field);
    return f ? std::optional<std::string>(f->get(settings)) : std::nullopt;
}

void setLogSettingsField(LogSettings& settings, std::string_view field, std::string_view value) {
    const Field* f = fieldNamed(field);
    if (!f) {
        throw ArgumentError("Unknown log setting \"" + std::string(field) + "\"");
    }
    f->set(settings, value);
}

std::string overrideKey(const LogSettingsOverride& override) {
    // An override named "order" has the key "order", and with module "shop" the key "shop:order",
    // so the same name in two modules stays apart.
    return (override.module ? *override.module + ":" : std::string()) + displayName(override);
}

void applyLogSetting(RuntimeSettings& settings, std::string_view path, std::string_view value) {
    // The last dot splits off the field because the place may hold a dot itself:
    // "product.search.slowQueryDuration" gives "product.search" and "slowQueryDuration". Both
    // sides must be non-empty, so ".logLevel" and "order." are refused.
    const std::size_t dot = path.rfind('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == path.size()) {
        throw ArgumentError("A setting is WHERE.FIELD (global.logLevel, order.logAllSessions), not \"" +
                            std::string(path) + "\"");
    }
    const std::string_view where = path.substr(0, dot);
    const std::string_view field = path.substr(dot + 1);
    // Checked before any place is looked up, so an unknown field cannot create global settings or
    // an override as a side effect.
    if (!fieldNamed(field)) {
        throw ArgumentError("Unknown log setting \"" + std::string(field) + "\"");
    }
    if (where == "global") {
        if (!settings.logSettings) {
            settings.logSettings = createDefaultLogSettings();
        }
        setLogSettingsField(*settings.logSettings, field, value);
        return;
    }
    for (const auto& o : settings.logSettingsOverrides) {
        // Existing overrides are matched by their whole key first; this is how one that belongs to
        // a module is reached.
        if (o && o->logSettings && overrideKey(*o) == where) {
            setLogSettingsField(*o->logSettings, field, value);
            return;
        }
    }
    // A new override of an endpoint, or of one method of it ("product.search").
    const std::size_t methodDot = where.find('.');
    const std::string endpoint(where.substr(0, methodDot));
    const std::optional<std::string> method = methodDot == std::string_view::npos
                                                  ? std::nullopt
                                                  : std::optional<std::string>(where.substr(methodDot + 1));
    // A colon marks a module in a key, and addOverride takes no module, so an override of a module
    // can be changed here but not created.
    if (endpoint.empty() || endpoint.find(':') != std::string::npos || (method && method->empty())) {
        throw ArgumentError("No override \"" + std::string(where) + "\" to set");
    }
    // Checked on a copy first: a bad value adds no override.
    LogSettings probe;
    setLogSettingsField(probe, field, value);
    const AddedOverride added = addOverride(settings, endpoint, method);
    // The returned pointer refers to the object in the list, so this write lands in settings even
    // though the list has been sorted since.
    setLogSettingsField(*added.override->logSettings, field, value);
}

std::shared_ptr<RuntimeSettings> copyRuntimeSettings(const RuntimeSettings& settings) {
    // Going through text gives the copy its own nested objects; copying the shared pointers would
    // let edits reach the original.
    return runtimeSettingsFromText(settings.toString());
}

std::shared_ptr<RuntimeSettings> runtimeSettingsFromText(std::string_view text) {
    // The parser owns the memory root points into, so it must live until fromJson has returned.
    // The true argument lets simdjson copy the text into a padded buffer, since it may read past
    // the end of the input.
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    if (parser.parse(text.data(), text.size(), true).get(root) != simdjson::SUCCESS) {
        throw FormatError("Stored runtime settings are not JSON");
    }
    return RuntimeSettings::fromJson(root);
}

std::string logSettingsChangeSummary(const RuntimeSettings& before, const RuntimeSettings& after) {
    // One phrase per place the change touched, global first, then overrides by key.
    std::vector<std::string> phrases;
    const auto describe = [&phrases](const LogSettings* from, const LogSettings& to,
                                     const std::string& where) {
        // A place gives at most one phrase, and the level wins: info to debug on "order" reads
        // "Debug logging on order" even if other fields changed too. A null from means a new
        // override, which is named by its level whatever its fields.
        if (!from || from->logLevel != to.logLevel) {
            phrases.push_back(levelWord(to.logLevel) + " logging on " + where);
        } else if (!sameFields(*from, to)) {
            phrases.push_back("Logging changed on " + where);
        }
    };
    if (before.logSettings && after.logSettings) {
        describe(before.logSettings.get(), *after.logSettings, "all endpoints");
    }
    const auto from = overridesByKey(before);
    const auto to = overridesByKey(after);
    for (const auto& [key, o] : to) {
        const auto found = from.find(key);
        describe(found == from.end() ? nullptr : found->second->logSettings.get(), *o->logSettings, key);
    }
    for (const auto& [key, o] : from) {
        if (!to.count(key)) {
            phrases.push_back("Override " + key + " removed");
        }
    }
    if (phrases.empty()) {
        return {};
    }
    // Just the first phrase is spelled out; with three phrases the text ends in "and 2 more".
    std::string summary = phrases.front();
    if (phrases.size() > 1) {
        summary += " and " + std::to_string(phrases.size() - 1) + " more";
    }
    return summary;
}

LogSettingsRevertPlan planLogSettingsRevert(const RuntimeSettings& before, const RuntimeSettings& after,
                                            const RuntimeSettings& current) {
    LogSettingsRevertPlan plan;
    // All edits below go to this copy, so current itself stays as it was.
    plan.settings = copyRuntimeSettings(current);
    RuntimeSettings& result = *plan.settings;

    const auto revertFields = [&plan](const LogSettings& b, const LogSettings& a, LogSettings* now,
                                      const std::string& where) {
        for (const std::string& name : changedFields(b, a)) {
            const Field& f = *fieldNamed(name);
            const std::string path = where + "." + name;
            // If the change took logLevel from info to debug, a current debug goes back to info, a
            // current warning is left alone, and a current info is passed over. A null now means
            // the override is gone, so each changed field is listed as left alone.
            if (now && f.get(*now) == f.get(a)) {
                f.set(*now, f.get(b));
                plan.reverted.push_back(path);
            } else if (!now || f.get(*now) != f.get(b)) {
                plan.leftAlone.push_back(path);
            } // else back already (a save that never took effect): nothing to do or say
        }
    };
    if (before.logSettings && after.logSettings && result.logSettings) {
        revertFields(*before.logSettings, *after.logSettings, result.logSettings.get(), "global");
    }
    // These flags sit on RuntimeSettings itself, outside the field table, so they need their own
    // version of the same three-way comparison.
    const auto revertFlag = [&plan](bool b, bool a, bool& now, const char* name) {
        if (b == a) {
            return;
        }
        if (now == a) {
            now = b;
            plan.reverted.push_back(name);
        } else if (now != b) {
            plan.leftAlone.push_back(name);
        }
    };
    revertFlag(before.logServiceCalls, after.logServiceCalls, result.logServiceCalls, "logServiceCalls");
    revertFlag(before.logMalformedCalls, after.logMalformedCalls, result.logMalformedCalls,
               "logMalformedCalls");

    const auto was = overridesByKey(before);
    const auto set = overridesByKey(after);
    // Taken once, before the list is altered. Its pointers are shared with result, so revertFields
    // edits result through it, while erasing or appending below does not disturb the lookups.
    const auto now = overridesByKey(result);
    bool removedOrAdded = false;
    std::shared_ptr<RuntimeSettings> beforeCopy; // where removed overrides come back from
    for (const auto& [key, a] : set) {
        const auto b = was.find(key);
        const auto n = now.find(key);
        if (b != was.end()) {
            revertFields(*b->second->logSettings, *a->logSettings,
                         n == now.end() ? nullptr : n->second->logSettings.get(), key);
        } else if (n != now.end()) {
            // Added by the change: it goes only as the change left it.
            if (sameFields(*n->second->logSettings, *a->logSettings)) {
                // Erases by pointer identity, so just this object goes, not another with the same
                // key. The map still holds a reference, which keeps n->second valid during the
                // erase.
                std::erase(result.logSettingsOverrides, n->second);
                plan.reverted.push_back(key);
                removedOrAdded = true;
            } else {
                plan.leftAlone.push_back(key);
            }
        }
    }
    for (const auto& [key, b] : was) {
        if (set.count(key)) {
            continue;
        }
        // Removed by the change: back unless someone added it again (or it never went).
        if (const auto n = now.find(key); n != now.end()) {
            if (!sameFields(*n->second->logSettings, *b->logSettings)) {
                plan.leftAlone.push_back(key);
            }
        } else {
            // Made at most once, and only when an override has to come back. Taking the object
            // from a copy keeps the plan from sharing it with before, where a later edit would
            // show up.
            if (!beforeCopy) {
                beforeCopy = copyRuntimeSettings(before);
            }
            result.logSettingsOverrides.push_back(overridesByKey(*beforeCopy).at(key));
            plan.reverted.push_back(key);
            removedOrAdded = true;
        }
    }
    // Restored overrides were appended at the end, so the list order has to be re-established;
    // field edits alone do not move anything.
    if (removedOrAdded) {
        sortOverrides(result.logSettingsOverrides);
    }
    return plan;
}

} // namespace corvane
