#pragma once

#include <functional>
#include <string>

// Pictures that the end of a Windows session kept in the recovery folder, because the user's
// folder did not exist then: a start that finds some offers to move them into the folder, which
// it may create (ensureFolder asks). Declined, they stay and are offered again next time.
// Pictures that session's end could save nowhere are told first, once.
void OfferRecoveredPictures(const std::string& folder, const std::function<bool()>& ensureFolder);
