#pragma once

#include <string>
#include <vector>

namespace gameDrive {

// For the screen and then each open dialog, "texts <class>" and every shown text of it, in
// drawing order, one line each:
// `text <widget id> <x>,<y> <w>x<h> fits=<yes|no> covered=<yes|no> lines=<n> ink=<w>x<h> "<text>"`, the box the
// letters take where the field's layout puts its lines (moved by the text's offset, as drawn), in the window: through the camera that
// draws the text (its scroll, zoom and place), in game pixels (the window's up to 1,080 rows).
// lines=: the lines that hold letters. ink=: the size the letters paint, their pixels at least half as opaque as the most opaque
// one, as the field lays them out and the text is drawn (its scale, its camera's zoom), a
// border or shadow drawn around them left out (`ink=none` for letters that paint nothing):
// the letters' own size, which the box (the font's advances and lines) does not tell.
// A button's label is named
// "<button>/label"; a text without a name of its own is known by the name its layout indexes
// it under, else by the nearest named group's with "/#<n>" its place there; a text of a label
// made of pieces (a tab's count and key beside its hero's head) is "<button>/label/<name>".
// Lines left blank at the top of a text take no part in its box, which starts below the field's
// top gutter.
// fits=no: a line wider than its field, or the letters outside the screen, outside the view of
// the camera that draws them, or outside their panel: a button's box for its label (not a check box's or radio's, nor a label its button
// sets off outside itself, as below a star: such a one stands beside it), else the last
// picture drawn before the text under its middle and no smaller; or, for a text that starts
// on a button drawn before it in its group (a card) and stands on no picture drawn over that
// button, letters not wholly inside that card; or letters not wholly inside the frame of the
// tooltip, card or box they belong to (a tooltip's border; for a group of the game's own, not
// a layout, its first picture drawn, for letters that start on it: a row's title beside its
// picture is in no frame), unless they stand on another picture of that group (a card's
// bubble); or
// letters that meet those of a text drawn before it (a heading drawn into its body); or a text (not a label) half
// over a solid band drawn before it, as wide as it or wider, whose top or bottom edge it crosses.
// covered=yes: something of the same screen or dialog drawn later paints the middle of the
// letters, or for a label the middle of its button (a dialog hides the screen under it on
// purpose, so only its own widgets count; a tooltip counts, as it hides what it lies over);
// or, in a label made of pieces, a picture of it paints under the letters. A quote, a
// backslash or a line break in the text is written \", \\ and \n.
std::vector<std::string> shownTexts();

// For the screen and then each open dialog, how its widgets (of the UI layer: not the game's
// world, nor the pointer; a tooltip by its whole box, plate and arrow as drawn, not its texts
// alone) stand in the window, placed as for the texts above:
// `fit <class> window=<W>x<H> content=<x>,<y> <w>x<h> off=<dx>,<dy>` (or `content=none`), the
// box its widgets take inside the window but those that span its width or its height, or
// those of the view of the camera that draws them (backgrounds, bands) and, on a screen that
// keeps some widgets still while its world scrolls (the map's menu bar), those of the world;
// and how far that box's middle stands from the window's; a tutorial adds ` on=<x>,<y>`, the
// point of its screen it is placed on, in the window, and the battle's end the window's middle
// across and the battlefield's down; then
// `out <class> <widget id> <x>,<y> <w>x<h>` for each shown widget (a text: its letters) that
// leaves the window or the view of the camera that draws it; then
// `pic <class> <widget id> <x>,<y> <w>x<h>` for each other shown widget but a text that counts
// in the content box (a picture, a panel, a button): what it takes in the window, to be
// measured against the design. A region, which only marks a place, is no widget here, nor is
// anything that paints no pixel (a text without letters, a picture clear all over). Last, for
// each screen whose world scrolls under still widgets, `world <class> content=<x>,<y> <w>x<h>`
// (or `content=none`): the part of the window its world's drawn things take (the map's sites,
// path and hero), those spanning the window aside.
std::vector<std::string> fitReport();

// For the screen and then each open dialog, "pictures <class>" and every picture drawn on it, in
// drawing order, its world's (a battle's figures, shadows and floating numbers) among them and
// the UI layer's texts left out (--texts gives those), one line each:
// `picture <widget id> <asset> <x>,<y> <w>x<h> ink=<w>x<h>`, placed as the texts above: the box
// its frame is drawn at (its scale and its camera's zoom) and the box of its ink inside it, the
// pixels at least half as opaque as its most opaque one (`ink=none` when it paints nothing);
// of a picture opaque all over (a box an icon is stamped into), those that stand apart from
// its top-left pixel's colour by over a fifth on a channel, or its whole box when none does.
// <asset> is the picture it is cut from, named alike in both art styles: its file below the
// pictures' folder, without the style's folder ("_hd/", "_orig/") or an "_hd" or "_half" that
// ends a part of its name, nor the "_50" (or "_75", "_66", "_33", "_25") of a sheet drawn at that
// fraction ("defenders/berserker_big.png"); a picture made in code by the key it is made under
// ("pixels" for one keyed by a count); a bitmap text as `text:"<text>"`. While a battle aims a
// spell, last "pictures SpellCursor" and `picture spell_cursor spells/<spell>.png` for the
// mouse's own picture (the spell's icon composed with the arrow), at the mouse.
std::vector<std::string> picturesReport();

// For the screen and then each open dialog, where the keys' finger stands, in the window as
// the camera that draws each thing shows it (game pixels, placed as the reports above):
// `finger <class> <widget id> <x>,<y> <w>x<h> hand=<x>,<y> <w>x<h>` (the widget it points at,
// then the finger's own box), or `finger <class> none` while it is hidden or points at nothing;
// then `tooltip <class> <x>,<y> <w>x<h> "<title>"` while a tooltip of it shows (its box).
std::vector<std::string> fingerReport();

}  // namespace gameDrive
