#pragma once

#include <algorithm>
#include <utility>
#include <vector>

namespace corvane {

// A map that keeps its entries in insertion order, which is the order they are written in.
// Lookups are linear: the maps of the wire hold a handful of entries.
template <class K, class V> class OrderedMap {
public:
    using value_type = std::pair<K, V>;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    OrderedMap() = default;
    OrderedMap(std::initializer_list<value_type> entries) {
        for (const auto& e : entries) {
            insertOrAssign(e.first, e.second);
        }
    }

    // Entries whose keys the caller knows to be distinct, kept in their order.
    static OrderedMap fromDistinctEntries(std::vector<value_type> entries) {
        OrderedMap map;
        map.entries_ = std::move(entries);
        return map;
    }

    // A new key goes to the end; an existing key keeps its place and takes the new value.
    void insertOrAssign(K key, V value) {
        auto it = std::find_if(entries_.begin(), entries_.end(),
                               [&](const value_type& e) { return e.first == key; });
        if (it != entries_.end()) {
            it->second = std::move(value);
        } else {
            entries_.emplace_back(std::move(key), std::move(value));
        }
    }
    const V* find(const K& key) const {
        for (const auto& e : entries_) {
            if (e.first == key) {
                return &e.second;
            }
        }
        return nullptr;
    }
    void reserve(std::size_t n) { entries_.reserve(n); }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }

    bool operator==(const OrderedMap&) const = default;

private:
    std::vector<value_type> entries_;
};

} // namespace corvane
