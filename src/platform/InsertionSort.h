#pragma once
// A stable sort for short lists sorted every frame: std::stable_sort allocates a buffer each time.
#include <utility>
#include <vector>

template <class T, class Less>
void InsertionSort(std::vector<T>& items, Less less) {
    for (size_t i = 1; i < items.size(); ++i)
        for (size_t j = i; j > 0 && less(items[j], items[j - 1]); --j) std::swap(items[j], items[j - 1]);
}
