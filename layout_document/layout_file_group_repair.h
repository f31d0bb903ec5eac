// Mending the group links of a table just read from a file, for the layout and the schematic readers
// alike. A group whose links do not hold together (its chain names a row that is not there or that
// belongs elsewhere, it is its own member or ancestor, its chain comes round on itself) is undone: its
// row goes, its members become top-level items, and a group that held it is linked past it (a group
// left with no member goes too). A row whose parent is not a group becomes top-level. Rows the reader
// dropped while reading (a trace or wire from a node to itself) are linked past in their group's chain
// without undoing anything. Nothing else in the table is judged here: the reader's own check runs
// afterwards and refuses whatever is still wrong. About linear in the rows.
#pragma once

#include <cstdint>
#include <vector>

// A row the reader dropped while reading, with the links its entry carried.
struct DroppedFileRow {
    int32_t Index = 0;
    int32_t Parent = 0;
    int32_t NextMember = 0;
};

// What the mending did.
struct GroupRepair {
    bool GroupsUndone = false;  // a fault was mended: the reader tells the person
};

// `Rows` gives access to the table read:
//   bool InUse(i), bool IsGroup(i), bool IsMember(i) (a row a chain may hold) for 1 <= i <= highest;
//   int32_t& Parent(i), int32_t& Next(i) of a row in use, int32_t& First(g) of a group;
//   void FreeGroup(g): frees a group's row and its record;
//   static constexpr bool kTopLevelChains: whether top-level rows may be chained.
template <class Rows>
GroupRepair RepairGroupLinks(Rows& rows, int32_t highest, const std::vector<DroppedFileRow>& dropped) {
    GroupRepair result;
    if (highest < 1) return result;
    const auto n = static_cast<size_t>(highest) + 1;
    const auto inUse = [&](int32_t i) { return i >= 1 && i <= highest && rows.InUse(i); };
    const auto isGroup = [&](int32_t i) { return i >= 1 && i <= highest && rows.IsGroup(i); };
    const auto isMember = [&](int32_t i) { return i >= 1 && i <= highest && rows.IsMember(i); };
    // Rows gone from the table, each with the next member its chain went on to.
    std::vector<char> gone(n, 0);
    std::vector<int32_t> nextOfGone(n, 0);
    std::vector<char> queued(n, 0);
    std::vector<int32_t> toRelink;
    const auto queue = [&](int32_t group) {
        if (isGroup(group) && queued[static_cast<size_t>(group)] == 0) {
            queued[static_cast<size_t>(group)] = 1;
            toRelink.push_back(group);
        }
    };
    const auto freeGroup = [&](int32_t group) {
        nextOfGone[static_cast<size_t>(group)] = rows.Next(group);
        gone[static_cast<size_t>(group)] = 1;
        rows.FreeGroup(group);
    };
    // Relinks each queued group's chain past the rows gone. A chain that meets anything else it cannot
    // follow is left as it is, for the check to judge. A group left empty goes, and its own group is
    // relinked in turn.
    const auto relinkQueued = [&]() {
        std::vector<int32_t> members;
        while (!toRelink.empty()) {
            const int32_t group = toRelink.back();
            toRelink.pop_back();
            queued[static_cast<size_t>(group)] = 0;
            if (!isGroup(group)) continue;
            members.clear();
            int32_t at = rows.First(group);
            bool whole = true;
            for (int64_t steps = 0; at != 0; ++steps) {
                if (steps > 2 * static_cast<int64_t>(highest)) {
                    whole = false;
                    break;
                }
                if (isMember(at) && rows.Parent(at) == group) {
                    members.push_back(at);
                    at = rows.Next(at);
                } else if (at >= 1 && at <= highest && gone[static_cast<size_t>(at)] != 0 && !inUse(at)) {
                    at = nextOfGone[static_cast<size_t>(at)];
                } else {
                    whole = false;
                    break;
                }
            }
            if (!whole) continue;
            if (members.empty()) {
                const int32_t outer = rows.Parent(group);
                freeGroup(group);
                queue(outer);
                continue;
            }
            rows.First(group) = members.front();
            for (size_t k = 0; k + 1 < members.size(); ++k) rows.Next(members[k]) = members[k + 1];
            rows.Next(members.back()) = 0;
        }
    };

    // Rows dropped while reading leave their chains first: the chains are otherwise sound.
    for (const DroppedFileRow& d : dropped) {
        if (d.Index < 1 || d.Index > highest || inUse(d.Index)) continue;
        gone[static_cast<size_t>(d.Index)] = 1;
        nextOfGone[static_cast<size_t>(d.Index)] = d.NextMember;
        queue(d.Parent);
    }
    relinkQueued();

    // Links that name the wrong row. `cut`: the row goes top-level (no group of its own to undo).
    std::vector<char> broken(n, 0);
    std::vector<char> cut(n, 0);
    const auto blame = [&](int32_t row) {
        const int32_t parent = rows.Parent(row);
        if (isGroup(parent)) {
            broken[static_cast<size_t>(parent)] = 1;
        } else {
            cut[static_cast<size_t>(row)] = 1;
        }
    };
    for (int32_t i = 1; i <= highest; ++i) {
        if (!rows.InUse(i)) continue;
        const int32_t parent = rows.Parent(i);
        if (parent != 0 && !isGroup(parent)) cut[static_cast<size_t>(i)] = 1;
        const int32_t next = rows.Next(i);
        if (next != 0 &&
            (!isMember(next) || rows.Parent(next) != parent || (parent == 0 && !Rows::kTopLevelChains)))
            blame(i);
        if (rows.IsGroup(i)) {
            const int32_t first = rows.First(i);
            if (first != 0 && (!isMember(first) || rows.Parent(first) != i))
                broken[static_cast<size_t>(i)] = 1;
        }
    }
    // Loops: each row has one parent and one next member, so a walk either ends or comes round; rows
    // are stamped with the walk that first met them, and meeting the walk's own stamp is a loop.
    std::vector<int32_t> stamps(n, 0);
    const auto findLoops = [&](auto follow, auto onLoop) {
        std::fill(stamps.begin(), stamps.end(), 0);
        for (int32_t start = 1; start <= highest; ++start) {
            if (!rows.InUse(start) || stamps[static_cast<size_t>(start)] != 0) continue;
            int32_t at = start;
            while (at != 0 && stamps[static_cast<size_t>(at)] == 0) {
                stamps[static_cast<size_t>(at)] = start;
                at = follow(at);
            }
            if (at == 0 || stamps[static_cast<size_t>(at)] != start) continue;
            const int32_t loop = at;
            do {
                onLoop(at);
                at = follow(at);
            } while (at != loop);
        }
    };
    findLoops([&](int32_t i) { return isGroup(rows.Parent(i)) ? rows.Parent(i) : 0; },
              [&](int32_t group) { broken[static_cast<size_t>(group)] = 1; });
    findLoops([&](int32_t i) { return inUse(rows.Next(i)) ? rows.Next(i) : 0; }, blame);

    // Members of undone groups, and rows whose parent is not there, become top-level; then each undone
    // group goes and the group holding it, unless undone too, is linked past it.
    for (int32_t i = 1; i <= highest; ++i) {
        if (!rows.InUse(i)) continue;
        const int32_t parent = rows.Parent(i);
        if (cut[static_cast<size_t>(i)] != 0 ||
            (isGroup(parent) && broken[static_cast<size_t>(parent)] != 0)) {
            rows.Parent(i) = 0;
            rows.Next(i) = 0;
            result.GroupsUndone = true;
        }
    }
    for (int32_t g = 1; g <= highest; ++g) {
        if (broken[static_cast<size_t>(g)] == 0 || !isGroup(g)) continue;
        const int32_t outer = rows.Parent(g);
        freeGroup(g);
        queue(outer);
        result.GroupsUndone = true;
    }
    relinkQueued();
    return result;
}
