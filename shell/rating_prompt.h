#pragma once

namespace zanvio {

// Asks for a rating once the user kept a movie (saved or shared it), and at most once for each
// version of the app; never during the introduction.
void askForRatingAfterKeepingAMovie();

}  // namespace zanvio
