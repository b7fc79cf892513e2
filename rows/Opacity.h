// How the criteria rows fade their controls: the drawing transparency of the translucent
// popups, strips and buttons (0 opaque .. 100 invisible) and the view opacity of the text
// fields (1.0 opaque .. 0.0 transparent). A control faded out of sight takes no input.
#pragma once

class HUDBackground;
class HUDButton;
class HUDPopupMenu;
class HUDTextField;
class QWidget;

namespace Rows {

// Stores the transparency (any value; the fades write up to 140) without repainting. At 100
// or more the control lets mouse presses through to what lies under it.
void setTransparency(HUDPopupMenu* c, int t);
void setTransparency(HUDButton* c, int t);
void setTransparency(HUDBackground* c, int t);
int transparency(const HUDPopupMenu* c);
int transparency(const HUDButton* c);
int transparency(const HUDBackground* c);

// Sets a text field's view opacity. At 0 or less the field takes no clicks and no keyboard
// focus (and gives up the focus it has); above 0 it takes both again.
void setAlpha(HUDTextField* f, double alpha);

// Asks for a redraw with the background erased.
void repaint(QWidget* w);

} // namespace Rows
