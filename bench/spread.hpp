// The least, the median and the greatest of one figure over the bench's rounds, and how the table prints them.
#pragma once

#include <string>
#include <vector>

namespace korvelin::bench {

struct Spread {
    double least = 0;
    double median = 0;
    double most = 0;
};

/// The spread of `values`, of which there is at least one; the median of an even count is the mean of the middle two.
Spread SpreadOf(std::vector<double> values);

/// The spread of each ratio numerators[i] / denominators[i], the two lists of one length.
Spread SpreadOfRatios(const std::vector<double>& numerators, const std::vector<double>& denominators);

/// "least / median / most" with each of the three printed by the printf format `each`, as "%.2f".
std::string Format(const Spread& spread, const char* each);

}  // namespace korvelin::bench
