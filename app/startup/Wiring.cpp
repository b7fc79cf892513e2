#include "app/startup/Wiring.h"

#include "rows/ValueKeys.h"
#include "search/Launch.h"

namespace startup {

void wireLayers() {
    // Return and Enter in the criteria rows' value fields launch a search as Search does.
    Rows::setSearchStarter(&GlobalMethods::Start);
}

} // namespace startup
