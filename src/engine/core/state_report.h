// What `print state` shows: each subsystem adds the fields it owns (money, board, panels, ...).
// Contributors are kept per runtime and called in the order added.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/event.h"

namespace Engine {

class StateReport {
public:
    using Contributor = std::function<void(nlohmann::json&)>;
    EventToken Add(Contributor c) {
        entries_.push_back({++last_, std::move(c)});
        return last_;
    }
    void Remove(EventToken t) {
        std::erase_if(entries_, [t](const Entry& e) { return e.token == t; });
    }
    void Fill(nlohmann::json& out) const {
        for (auto& e : entries_) e.fn(out);
    }
    std::size_t Size() const { return entries_.size(); }

  private:
    struct Entry {
        EventToken token;
        Contributor fn;
    };
    std::vector<Entry> entries_;
    EventToken last_ = 0;
};

}  // namespace Engine
