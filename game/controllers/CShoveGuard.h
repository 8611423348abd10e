// CShoveGuard: takes off the player the motion that bodies pressing on him leave. Between two
// updates of its owner the physics moves the body by the velocity the owner left it and by what
// the contacts add; the guard takes what they added off again at the owner's next update, so that
// he stops where the contact ends even while a move of his that sets no motion runs (a swing).
// Contacts may still slow or block his own motion, and a hit's knock-back is his to keep.
#pragma once

#include "math/Vector3D.h"

namespace Game {

class CCharacter;

class CShoveGuard {
public:
    // At the start of the owner's update: takes off what the contacts of the step since Record
    // added to the owner's motion.
    void Hold(CCharacter& owner);
    // At the end of the owner's update: the motion the owner's own controls left it.
    void Record(const CCharacter& owner);
    // Forgets the recorded motion (a new owner).
    void Reset();

private:
    bool m_Recorded = false;
    // The owner's velocity as it left its update, and whether a knock-back was carrying it.
    CVector3D m_Velocity;
    bool m_KnockedBack = false;
};

} // namespace Game
