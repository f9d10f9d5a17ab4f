// Helpers of the maker's service layer: a timer text and the array append that the player-record
// updates use.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace Corvane {

class CorvaneConverter {
  public:
    // "MM:SS": minutes = floor(timer / 60), seconds = the rest; each at least two digits.
    static std::string SecondsToMinutes(int timer);
};

// A namespace, like the maker's settings helpers that share its name (core/user_data).
namespace GameUtils {
// A new array: the given one with the item appended.
template <class T>
std::vector<T> AddItemToArray(const std::vector<T>& arr, T item) {
    std::vector<T> out;
    out.reserve(arr.size() + 1);
    out.insert(out.end(), arr.begin(), arr.end());
    out.push_back(std::move(item));
    return out;
}
}  // namespace GameUtils

}  // namespace Corvane
