#pragma once
// Reading a cable's construction from its model code and specification:
// "ZR-YJV22-0.6/1kV" + "3×240+1×120" is a flame-retardant copper cable with
// XLPE insulation, PVC inner and outer sheath, double steel-tape armour, three
// 240 mm² cores and one 120 mm². What each letter means comes from the
// reference library's table of model code letters.

#include "core/CableGeometry.h"

#include <QString>
#include <vector>

enum class CableFamily { Power, Control, Wiring, Flexible };  // no letter, K, B, R
enum class Compound { Pvc, Xlpe, Pe, Lszh };
enum class Armour { None, SteelTape, SteelWire };

struct CableConstruction {
    QString prefix;  // "ZR", "WDZ", "NH" ... as written
    bool flameRetardant = false, fireResistant = false, halogenFree = false, lowSmoke = false;
    CableFamily family = CableFamily::Power;
    bool aluminium = false;
    bool flexibleConductor = false;  // R: class 5 conductors
    Compound insulation = Compound::Pvc;
    bool sheathed = false;
    Compound sheath = Compound::Pvc;  // the letter after the insulation; under armour it is the inner sheath
    bool screened = false;            // P: copper wire braid
    Armour armour = Armour::None;
    Compound outerSheath = Compound::Pvc;  // over the armour
    QString voltage;                       // "0.6/1kV", "450/750V", "300/500V"
    std::vector<CoreGroup> cores;

    int conductorClass(double area) const;  // 1 solid, 2 stranded, 5 flexible
    int coreCount() const;
};

struct CableCodeResult {
    CableConstruction construction;
    QString error;  // names the part not understood; empty when read
    bool ok() const { return error.isEmpty(); }
};

CableCodeResult ReadCableCode(const QString &model, const QString &spec);
