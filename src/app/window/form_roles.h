#pragma once

#include <QString>
#include <optional>

namespace duovak {

// What each numbered control of the form is for. The rules speak of roles
// (cover(k), marker(k), overlay()); the form's names stay the controls'
// object names, and this table is the one place that ties the two.
enum class Role {
    CellPicture, // Image1..Image34: the picture of cell k
    Background,  // Image35
    Cover,       // Shape1..Shape34: the cover of cell k
    FoundMarker, // Shape35..Shape68: the found marker of cell k (Shape k+34)
    Overlay,     // Shape69: the turn overlay
    Seconds,     // label1: the seconds left
    Caption,     // Label2 (index 1, "Resterende") and Label4 (index 2, "tijd")
    Title,       // Label3
};

struct FormRole {
    Role role;
    // The cell (1..34) for the cell roles, the line for the caption, else 0.
    int index = 0;
    friend bool operator==(FormRole, FormRole) = default;
};

// The form's name of the control with this role ("Shape43" for the marker
// of cell 9); empty when the form has no such control.
QString controlName(FormRole role);
// The role of the control with this name, if it is one of the form's.
std::optional<FormRole> roleOf(const QString& name);

} // namespace duovak
