// Whether the labels of the parts on the live sheet can be read: the ink of every Part ID, value (a
// symbol's NetName) and shown pin number, each as the box of its strokes, against the ink of every
// line, rectangle outline, arc, text, pin end, pin name, wire and corner drawn with the 10-mil pen, and
// against every other such label, keeping a pen's width between them. Measured in mils on the records,
// so it holds at every zoom.
#pragma once

#include <string>
#include <vector>

namespace label_clearance {

// One line per label whose ink comes closer than that to a drawn item's ink or another label's ink, naming
// both. A part's own Part ID and value may touch: they stand as two lines of one note.
std::vector<std::string> FindLabelClashes();

}  // namespace label_clearance
