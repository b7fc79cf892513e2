// Joins the layers at the top: what a lower layer calls upward is handed to it here, once the
// application object exists.
#pragma once

namespace startup {

void wireLayers();

} // namespace startup
