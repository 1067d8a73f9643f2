// A hold that never lets the ring rest, found by search from the ring at rest.
#pragma once

#include <cstdint>
#include <optional>

#include "constants.hpp"
#include "ring.hpp"
#include "sprites.hpp"
#include "sweep.hpp"

namespace korvelin::testing {

/// A bead held at a free place from which the ring never comes to rest: a neighbour
/// creeps a few twips a sweep and jumps back, the same Period sweeps over and over.
struct CreepingHold {
    static constexpr int Period = 8;
    /// Sweeps after which the course has settled into its period.
    static constexpr int SettlingSweeps = 300;

    std::int32_t bead = NoBead;
    float left = 0;
    float top = 0;

    /// The ring at rest with the bead put down at the hold's place and swept, held, until
    /// its course has settled into the period; nothing when it comes to rest on the way.
    [[nodiscard]] std::optional<SpriteStore> Settled(const SpriteStore& rest) const {
        SpriteStore Image1 = rest;
        Image1(bead).MoveTo(left, static_cast<double>(top));
        for (int sweep = 0; sweep < SettlingSweeps; ++sweep) {
            const std::uint64_t changes = Image1.Changes();
            MoveObjects(Image1, bead);
            if (Image1.Changes() == changes) {
                return std::nullopt;
            }
        }
        return Image1;
    }

    /// Whether, from a settled ring, every sweep moves a bead and the places come back
    /// bit for bit after Period sweeps and no sooner.
    [[nodiscard]] bool KeepsItsPeriod(const SpriteStore& settled) const {
        SpriteStore Image1 = settled;
        for (int sweep = 1; sweep <= Period; ++sweep) {
            const std::uint64_t changes = Image1.Changes();
            MoveObjects(Image1, bead);
            if (Image1.Changes() == changes || (Image1.SamePlacesAs(settled) != (sweep == Period))) {
                return false;
            }
        }
        return true;
    }
};

/// Searches bead by bead, over free places on a grid round each bead's rest place, for the
/// first creeping hold: the search, not a remembered place, makes the tests and the
/// benchmark meet the state whatever the sweep's course.
[[nodiscard]] inline std::optional<CreepingHold> FindCreepingHold(const SpriteStore& rest) {
    constexpr int Reach = 3000;
    constexpr int Spacing = 150;
    for (std::int32_t bead = 0; bead <= LastBead; ++bead) {
        for (int dy = -Reach; dy <= Reach; dy += Spacing) {
            for (int dx = -Reach; dx <= Reach; dx += Spacing) {
                const CreepingHold hold{bead, rest(bead).Left() + static_cast<float>(dx),
                                        rest(bead).Top() + static_cast<float>(dy)};
                if (ObjectsPreInpoint(rest, hold.left, hold.top, bead) != NoBead) {
                    continue;
                }
                const std::optional<SpriteStore> settled = hold.Settled(rest);
                if (settled && hold.KeepsItsPeriod(*settled)) {
                    return hold;
                }
            }
        }
    }
    return std::nullopt;
}

}  // namespace korvelin::testing
