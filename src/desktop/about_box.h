// The About box: the program icon, "Kitemail Version 1.8.4" and an OK button.
#pragma once

class QWidget;

namespace kitemail {

inline constexpr char kVersionText[] = "Kitemail Version 1.8.4";

// Shows the box, modal to `parent` (nullptr: to the whole program), and returns when it closes.
void ShowAboutBox(QWidget* parent);

}  // namespace kitemail
