#include "app/bench/stress.h"

#include <ostream>

namespace Ostmere::Bench {

int RunStress(App::AppOptions, std::ostream&, std::ostream& err) {
    err << "ostmere: --bench is not built yet\n";
    return 1;
}

}  // namespace Ostmere::Bench
