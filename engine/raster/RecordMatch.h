// Which records of a frame are those of the frame before: the longest run of keys the two sequences share in
// order, so that a record added, removed, changed or moved past another shows as not matched.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

// matchOf gets, for each key of after, the index of the key of before it is matched with, or -1. False (and
// matchOf left unspecified) when more than maxEdits keys would have to be added or removed.
bool MatchRecords(std::span<const std::uint64_t> before, std::span<const std::uint64_t> after, int maxEdits,
                  std::vector<int>& matchOf);
