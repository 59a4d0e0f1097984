// The text generated for one button at (10, 20, 70, 40).
#ifndef VORN_TESTS_DESIGNER_ONE_BUTTON_H
#define VORN_TESTS_DESIGNER_ONE_BUTTON_H

// The expected text for a single default button, kept apart from the tests. It is compared in
// full, so tabs, blank lines and the final empty line all count.
inline const char* const kOneButton =
    "\n"
    "\t//header code\n"
    "\tBButton*\t\tbtnButton1;\n"
    "\n"
    "\n"
    "\n"
    "\t//construct elements\n"
    "\tbtnButton1 = new BButton(BRect(10,20,70,40), \"btnButton1\", "
    "\"Button\", new BMessage(), B_FOLLOW_LEFT | B_FOLLOW_TOP, "
    "B_WILL_DRAW | B_NAVIGABLE);\n"
    "\n"
    "\t//add elements\n"
    "\tAddChild(btnButton1);\n"
    "\n";

#endif
