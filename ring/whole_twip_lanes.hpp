// The whole-twip ring's primitives for this processor, chosen here once: SSE2 where it has it, plain integers if not.
#pragma once

// Both sets give, in korvelin::whole_twip_lanes, the same names with the same meaning:
// - Place, a bead's (left, top) as the ring keeps it, each biased by PlaceBias: PlaceOf(x, y)
//   makes one, Kept(place, Axis) reads a coordinate back, SamePlace compares two.
// - Constants, what the steps keep with the places, and Stepped, one bead's step on both axes.
// - Reading, WholePair, FirstOf and SecondOf: the places read from the sprites two beads at a
//   time; StoreSingles, two beads' places handed back.
// - ContactLanes, the places as the contact test of a place within the reach lays them out, and
//   ContactTest, which lays them out as the places are read and moved, and tests a place.
// - KeepInMemory, what the steps tell the compiler of the ring's places.
// The ring's logic over them is written once, in whole_twips.hpp. The wide copy of the steps
// tests contacts eight beads a vector over the same lanes (wide_contacts.hpp).
#if defined(__SSE2__)
#include "whole_twip_lanes_sse2.hpp"
#else
#include "whole_twip_lanes_scalar.hpp"
#endif
