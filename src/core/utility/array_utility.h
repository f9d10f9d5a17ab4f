// Array membership for the record's string lists (owned turret kinds, met monsters).
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

class ArrayUtility {
  public:
    static bool IsContain(const std::vector<std::string>& arr, std::string_view elem) {
        return std::find(arr.begin(), arr.end(), elem) != arr.end();
    }
};
