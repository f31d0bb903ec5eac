// The pad information window (PadInfoFrm): pad type, pad size and hole size beside bold labels and a
// centred description line, shown modally by the pad information tool.
#pragma once

struct PadInfoTexts;

// Shows the window with the texts until the user closes it.
void ShowPadInfoFrm(const PadInfoTexts& texts);
