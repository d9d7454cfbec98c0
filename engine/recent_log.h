// RecentLog: the last entries of a log that may grow for as long as the game runs (a kiosk runs all day), with
// a count of every entry ever added. The state dump shows the entries kept and the count.
//
//   RecentLog<EffectRecord> effects;        // keeps the last kRecentLogEntries
//   effects.push_back(record);
//   for (const EffectRecord& e : effects) ...   // oldest kept first
//   effects.total();                         // every entry added since the start (or the last clear)
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <utility>

namespace engine {

inline constexpr std::size_t kRecentLogEntries = 500;

template <typename T>
class RecentLog {
public:
    explicit RecentLog(std::size_t capacity = kRecentLogEntries) : capacity_(capacity) {}

    void push_back(T entry) {
        if (entries_.size() == capacity_) entries_.pop_front();
        entries_.push_back(std::move(entry));
        ++total_;
    }
    void clear() {
        entries_.clear();
        total_ = 0;
    }

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    const T& operator[](std::size_t i) const { return entries_[i]; }
    const T& front() const { return entries_.front(); }
    const T& back() const { return entries_.back(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }
    std::uint64_t total() const { return total_; }
    std::size_t capacity() const { return capacity_; }

private:
    std::size_t capacity_;
    std::deque<T> entries_;
    std::uint64_t total_ = 0;
};

} // namespace engine
