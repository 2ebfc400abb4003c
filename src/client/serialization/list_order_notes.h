#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

namespace corvane {

// Records that carry their place in a sequence: log entries, queries, stream messages.
template <class R>
concept OrderedRecord = std::is_same_v<decltype(R::order), std::int64_t>;

// Which lists of ordered records of one record came in ascending `order` from the reader. Servers
// send them so, and the reader sees each record's order while it makes it: sorting straight after
// reading need not walk the records (hundreds of thousands, out of the cache by then) once more to
// find that out. A note holds the list's place, storage, length and first and last record, so a
// list copied, moved, replaced, grown or shrunk since is checked again; one whose records were
// reordered or changed in place is not told apart, so a note is for the sort straight after
// reading, which takes it (see sortSessionLogEntries). A record made by hand has no notes.
class ListOrderNotes {
public:
    ListOrderNotes() = default;
    // A copy's lists are other lists: nothing noted holds for them.
    ListOrderNotes(const ListOrderNotes&) {}
    ListOrderNotes& operator=(const ListOrderNotes&) {
        forgetAll();
        return *this;
    }
    ~ListOrderNotes() = default;

    // The reader has just read `list`; ascending when each record's order was at least the one
    // before.
    template <class R> void note(const std::vector<std::shared_ptr<R>>& list, bool ascending) {
        Note* slot = find(&list);
        if (!ascending) {
            if (slot != nullptr) {
                *slot = {};
            }
            return;
        }
        if (slot == nullptr) {
            slot = find(nullptr);
        }
        if (slot != nullptr) {
            *slot = of(list);
        }
    }

    // True when `list` was noted ascending and is still the list noted. The note is forgotten
    // either way: the list may be changed after this.
    template <class R> bool take(const std::vector<std::shared_ptr<R>>& list) {
        Note* slot = find(&list);
        if (slot == nullptr) {
            return false;
        }
        const bool same = *slot == of(list);
        *slot = {};
        return same;
    }

private:
    struct Note {
        const void* list = nullptr;
        const void* storage = nullptr;
        std::size_t size = 0;
        const void* first = nullptr;
        const void* last = nullptr;
        bool operator==(const Note&) const = default;
    };

    template <class R> static Note of(const std::vector<std::shared_ptr<R>>& list) {
        return {&list, list.data(), list.size(), list.empty() ? nullptr : list.front().get(),
                list.empty() ? nullptr : list.back().get()};
    }
    Note* find(const void* list) {
        for (Note& note : notes_) {
            if (note.list == list) {
                return &note;
            }
        }
        return nullptr;
    }
    void forgetAll() { notes_ = {}; }

    std::array<Note, 4> notes_{};
};

template <class T> struct IsOrderedList : std::false_type {};
template <class R>
struct IsOrderedList<std::vector<std::shared_ptr<R>>> : std::bool_constant<OrderedRecord<R>> {};

// A record whose lists of ordered records are noted as they are read.
template <class Model>
concept NotesListOrder = std::is_same_v<decltype(Model::listOrder), ListOrderNotes>;

} // namespace corvane
