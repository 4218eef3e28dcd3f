// States the interpreter's lock hand-over must get out of, made on purpose:
// the fields of the holder's interpreter that ask it to give the lock up.
#pragma once

namespace runtest {

// Without the interpreter lock. Sets the request to give the lock up and the
// breaker (the flag the holder looks at) of the interpreter of the thread
// that holds the lock; false when the lock is free or the interpreter's
// layout is not known here. A request with the breaker unset is what a lost
// update leaves; both set is what a waiter of that interpreter leaves when
// it then goes away.
bool SetHoldersRequest(bool request, bool breaker);

} // namespace runtest
