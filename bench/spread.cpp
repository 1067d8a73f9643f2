// The spread of one figure over the bench's rounds.
#include "spread.hpp"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace korvelin::bench {

// Reduces a figure's values to least, median and greatest by sorting a copy; ratios are formed
// first and go through the same path.
Spread SpreadOf(std::vector<double> values) {
    if (values.empty()) {
        throw std::invalid_argument("no values to spread");
    }
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    // Sorted 2, 4, 6, 8 has middle 2, so the median is (4 + 6) / 2 = 5.
    const double median = values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
    return {values.front(), median, values.back()};
}

Spread SpreadOfRatios(const std::vector<double>& numerators, const std::vector<double>& denominators) {
    if (numerators.size() != denominators.size()) {
        throw std::invalid_argument("ratios of lists of two lengths");
    }
    std::vector<double> ratios;
    for (std::size_t at = 0; at < numerators.size(); ++at) {
        ratios.push_back(numerators[at] / denominators[at]);
    }
    // Two empty lists pass the length check and are refused here.
    return SpreadOf(ratios);
}

std::string Format(const Spread& spread, const char* each) {
    char text[160];
    const std::string format = std::string(each) + " / " + each + " / " + each;
    // The format must take exactly one double; text beyond 159 characters is cut off.
    std::snprintf(text, sizeof text, format.c_str(), spread.least, spread.median, spread.most);
    return text;
}

}  // namespace korvelin::bench
