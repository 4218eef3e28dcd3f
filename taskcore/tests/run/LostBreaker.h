// The state a lost update leaves an interpreter in: asked to give the lock up,
// with its breaker (the flag the holder looks at) unset all the same.
#pragma once

namespace runtest {

// Without the interpreter lock. Puts the interpreter of the thread that holds
// the lock into that state; false when the lock is free or the interpreter's
// layout is not known here.
bool LoseHoldersBreaker();

} // namespace runtest
