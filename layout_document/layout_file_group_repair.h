// Mending the group links of a table just read from a file, for the layout and the schematic readers
// alike. A group whose links do not hold together (its chain names a row that is not there or that
// belongs elsewhere, it is its own member or ancestor, its chain comes round on itself) is undone: its
// row goes, its members become top-level items, and a group that held it is linked past it (a group
// left with no member goes too). A row whose parent is not a group becomes top-level, and so does a
// row that names a group but stands on no chain of it (alone, or on a second chain that runs into the
// group's own). Rows the reader dropped while reading (a trace or wire from a node to itself) are
// linked past in their group's chain without undoing anything. Nothing else in the table is judged
// here: the reader's own check runs afterwards and refuses whatever is still wrong.
//
// Linear in the rows whatever the shape of the groups: every chain is walked once, innermost groups
// first, so a group whose inner groups are left empty learns it before its own walk, and no row is
// passed by two walks.
#pragma once

#include <algorithm>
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
//   bool InUse(i), bool IsGroup(i), bool IsMember(i) (a row a chain may hold) for any i >= 1;
//   int32_t& Parent(i), int32_t& Next(i) of a row in use, int32_t& First(g) of a group;
//   void FreeGroup(g): frees a group's row and its record;
//   static constexpr bool kTopLevelChains: whether top-level rows may be chained.
template <class Rows>
GroupRepair RepairGroupLinks(Rows& rows, int32_t highest, const std::vector<DroppedFileRow>& dropped) {
    GroupRepair result;
    // A row dropped may stand above the highest row in use: its chain is linked past it all the same.
    for (const DroppedFileRow& d : dropped) highest = std::max(highest, d.Index);
    if (highest < 1) return result;
    const auto n = static_cast<size_t>(highest) + 1;
    const auto at = [](int32_t i) { return static_cast<size_t>(i); };
    const auto inUse = [&](int32_t i) { return i >= 1 && i <= highest && rows.InUse(i); };
    const auto isGroup = [&](int32_t i) { return inUse(i) && rows.IsGroup(i); };
    const auto isMember = [&](int32_t i) { return i >= 1 && i <= highest && rows.IsMember(i); };
    // Rows gone from the table (dropped by the reader, or groups freed here), each with the next member
    // its chain went on to: a chain walk passes over them.
    std::vector<char> gone(n, 0);
    std::vector<int32_t> nextOfGone(n, 0);
    const auto passedOver = [&](int32_t i) { return i >= 1 && i <= highest && gone[at(i)] != 0 && !rows.InUse(i); };
    const auto freeGroup = [&](int32_t group) {
        nextOfGone[at(group)] = rows.Next(group);
        gone[at(group)] = 1;
        rows.FreeGroup(group);
    };
    for (const DroppedFileRow& d : dropped) {
        if (d.Index < 1 || d.Index > highest || inUse(d.Index)) continue;
        gone[at(d.Index)] = 1;
        nextOfGone[at(d.Index)] = d.NextMember;
    }

    // Links that name the wrong row. `cut`: the row goes top-level (no group of its own to undo). A
    // group's link to a row gone is left to the chain walks below.
    std::vector<char> broken(n, 0);
    std::vector<char> cut(n, 0);
    const auto blame = [&](int32_t row) {
        const int32_t parent = rows.Parent(row);
        if (isGroup(parent)) {
            broken[at(parent)] = 1;
        } else {
            cut[at(row)] = 1;
        }
    };
    for (int32_t i = 1; i <= highest; ++i) {
        if (!rows.InUse(i)) continue;
        const int32_t parent = rows.Parent(i);
        if (parent != 0 && !isGroup(parent)) cut[at(i)] = 1;
        const int32_t next = rows.Next(i);
        if (next != 0 && !(isGroup(parent) && passedOver(next)) &&
            (!isMember(next) || rows.Parent(next) != parent || (parent == 0 && !Rows::kTopLevelChains)))
            blame(i);
        if (rows.IsGroup(i)) {
            const int32_t first = rows.First(i);
            if (first != 0 && !passedOver(first) && (!isMember(first) || rows.Parent(first) != i))
                broken[at(i)] = 1;
        }
    }
    // Loops: each row has one parent and one next member, so a walk either ends or comes round; rows
    // are stamped with the walk that first met them, and meeting the walk's own stamp is a loop.
    std::vector<int32_t> stamps(n, 0);
    const auto findLoops = [&](auto follow, auto onLoop) {
        std::fill(stamps.begin(), stamps.end(), 0);
        for (int32_t start = 1; start <= highest; ++start) {
            if (!rows.InUse(start) || stamps[at(start)] != 0) continue;
            int32_t i = start;
            while (i != 0 && stamps[at(i)] == 0) {
                stamps[at(i)] = start;
                i = follow(i);
            }
            if (i == 0 || stamps[at(i)] != start) continue;
            const int32_t loop = i;
            do {
                onLoop(i);
                i = follow(i);
            } while (i != loop);
        }
    };
    findLoops([&](int32_t i) { return isGroup(rows.Parent(i)) ? rows.Parent(i) : 0; },
              [&](int32_t group) { broken[at(group)] = 1; });
    findLoops([&](int32_t i) { return inUse(rows.Next(i)) ? rows.Next(i) : 0; }, blame);
    stamps = {};

    // Members of undone groups, and rows whose parent is not there, become top-level; then each undone
    // group goes, to be passed over in the chain of the group holding it.
    for (int32_t i = 1; i <= highest; ++i) {
        if (!rows.InUse(i)) continue;
        const int32_t parent = rows.Parent(i);
        if (cut[at(i)] != 0 || (isGroup(parent) && broken[at(parent)] != 0)) {
            rows.Parent(i) = 0;
            rows.Next(i) = 0;
            result.GroupsUndone = true;
        }
    }
    for (int32_t g = 1; g <= highest; ++g) {
        if (broken[at(g)] == 0 || !isGroup(g)) continue;
        freeGroup(g);
        result.GroupsUndone = true;
    }
    broken = {};
    cut = {};

    // Every group's chain walked once, innermost groups first (the groups left now nest without a
    // loop): the rows gone are passed over, the members met are chained again, and a group left with
    // nothing goes. A walk ends at the first row it cannot follow or that a walk met before.
    std::vector<int32_t> named(n, 0);       // rows in use naming the group
    std::vector<int32_t> innerLeft(n, 0);   // its inner groups not yet walked; -1 once walked
    for (int32_t i = 1; i <= highest; ++i) {
        if (!rows.InUse(i) || !isGroup(rows.Parent(i))) continue;
        ++named[at(rows.Parent(i))];
        if (rows.IsGroup(i)) ++innerLeft[at(rows.Parent(i))];
    }
    std::vector<char> met(n, 0);
    std::vector<char> onChain(n, 0);
    std::vector<int32_t> members;
    const auto walk = [&](int32_t group) {
        innerLeft[at(group)] = -1;
        members.clear();
        const int32_t first = rows.First(group);
        for (int32_t i = first; i >= 1 && i <= highest && met[at(i)] == 0;) {
            int32_t next = 0;
            if (isMember(i) && rows.Parent(i) == group) {
                members.push_back(i);
                onChain[at(i)] = 1;
                next = rows.Next(i);
            } else if (passedOver(i)) {
                next = nextOfGone[at(i)];
            } else {
                break;
            }
            met[at(i)] = 1;
            i = next;
        }
        if (members.empty()) {
            if (first != 0 || named[at(group)] != 0) freeGroup(group);
            return;
        }
        rows.First(group) = members.front();
        for (size_t k = 0; k + 1 < members.size(); ++k) rows.Next(members[k]) = members[k + 1];
        rows.Next(members.back()) = 0;
    };
    std::vector<int32_t> ready;
    for (int32_t g = 1; g <= highest; ++g) {
        if (isGroup(g) && innerLeft[at(g)] == 0) ready.push_back(g);
    }
    while (!ready.empty()) {
        const int32_t group = ready.back();
        ready.pop_back();
        const int32_t outer = rows.Parent(group);
        walk(group);
        if (isGroup(outer) && --innerLeft[at(outer)] == 0) ready.push_back(outer);
    }
    for (int32_t g = 1; g <= highest; ++g) {  // none is left unless a nesting loop escaped the undoing
        if (isGroup(g) && innerLeft[at(g)] >= 0) walk(g);
    }

    // A row that names a group but is on no chain of it goes top-level.
    for (int32_t i = 1; i <= highest; ++i) {
        if (!rows.InUse(i) || rows.Parent(i) == 0 || onChain[at(i)] != 0) continue;
        rows.Parent(i) = 0;
        rows.Next(i) = 0;
        result.GroupsUndone = true;
    }
    return result;
}
