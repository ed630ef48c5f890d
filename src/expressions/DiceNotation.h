#pragma once

// Other dice tools' notation rewritten as the calls it means before a text is read:
// «4d6kh3» becomes drop(1d6,4,1,0).

#include <string>
#include <string_view>

namespace kestro {

// The dice notation of other dice tools, read as the calls it stands for:
//
//   «4d6kh3», «4d6k3»   drop(1d6,4,1,0)         keep the highest three
//   «4d6kl1»           drop(1d6,4,3,0)         keep the lowest one
//   «4d6dl1», «4d6dh1» drop(1d6,4,1,0), drop(1d6,4,0,1)
//   «4d6r1»            dieMult(confine(1d6,2,6),4)          reroll ones until not
//   «4d6ro1»           dieMult(keep(1d6,2,6,1d6),4)         reroll ones once
//   «4dF»              dieMult(die(0-1,0,1),4)              Fate dice
//   «6d6!»             dieMult(explode(1d6),6)              exploding dice
//   «4d6!kh3»          drop(explode(1d6),4,1,0)             a die modifier, then keep
//   «4d6r1kh3»         drop(confine(1d6,2,6),4,1,0)
//   «4d6kh3dl1»        drop(1d6,4,2,0)                      keep 3, then drop the lowest of them
//   «4d6kh5»           drop(1d6,4,0,0)                      keeping more than rolled keeps all
//
// Only a whole word of digits and letters is read so: «x4d6kh3» or «4d6kh3x» stay
// as they are, and so does a form that asks for something impossible («1d6r6»). Every text this rewrites was undefined before, since its letters are no
// names; definitions are substituted before it, so a name such as «k» or «F» wins.
std::string rewriteDiceNotation(std::string_view text);

}  // namespace kestro
