// BodyMeeting: keeps enemies walking of their own accord from pushing other characters' bodies
// along. An enemy whose body touches a living character's body keeps none of its velocity towards
// that body (it slides along it instead), so that what it meets is met, not pushed, and a file of
// walkers does not shove the one in front into whoever stands there. The boar's charge meets bodies
// before it reaches them, on its own. Keeps nothing between calls.
#pragma once

#include <vector>

namespace Game {

class CCharacter;
class CEntity;

namespace BodyMeeting {

// Takes off the walker's velocity across the ground what points towards those of the characters
// whose bodies touched its body in the last physics pass.
void MeetBodiesTouched(CCharacter& walker, const std::vector<CEntity*>& characters);

// MeetBodiesTouched for every enemy walking of its own accord: awake and alive, neither stunned,
// knocked back nor suspended, and not a boss (whose leaps and runs are its attacks).
void MeetBodiesTouchedByWalkers();

} // namespace BodyMeeting

} // namespace Game
