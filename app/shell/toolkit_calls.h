// The few calls of the toolkit underneath wxWidgets that the frame needs and
// wxWidgets does not offer. Where the toolkit is another one they do nothing
// and say so.
#pragma once

class wxMenuItem;
class wxWindow;

// Shows F<functionNumber> beside the item's label without registering it as
// the item's accelerator. False when the key could not be shown.
bool ShowKeyBesideMenuLabel(wxMenuItem* item, int functionNumber);

// Whether the toolkit's top-level window `frame` has no widget with the
// keyboard focus, whatever wxWidgets believes: after a modal dialog has
// closed, a focus wxWidgets asked for while the frame was inactive may never
// have been given, and then no key reaches any window of the frame.
bool ToolkitFocusLost(wxWindow* frame);
