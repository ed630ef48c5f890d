// The functions the page's worker calls (Module.ccall). Each answer stays valid until
// the next call.
#include "web/WebSession.h"

#include <emscripten/emscripten.h>

#include <string>

namespace {

kestro::web::WebSession& session() {
    static kestro::web::WebSession instance;
    return instance;
}

std::string& answer() {
    static std::string text;
    return text;
}

kestro::render::ChartView viewNamed(const char* name) {
    return kestro::render::chartViewNamed(name).value_or(kestro::render::ChartView::Exactly);
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* kestro_evaluate(const char* texts, const char* view) {
    answer() = session().evaluate(texts, viewNamed(view));
    return answer().c_str();
}

EMSCRIPTEN_KEEPALIVE const char* kestro_svg(const char* texts, const char* view) {
    answer() = session().svg(texts, viewNamed(view));
    return answer().c_str();
}

EMSCRIPTEN_KEEPALIVE const char* kestro_csv(const char* texts) {
    answer() = session().csv(texts);
    return answer().c_str();
}

EMSCRIPTEN_KEEPALIVE void kestro_set_memory_limit(double bytes) { session().setMemoryLimit(bytes); }

EMSCRIPTEN_KEEPALIVE const char* kestro_cli(const char* arguments, const char* input) {
    answer() = kestro::web::runCommandLine(arguments, input);
    return answer().c_str();
}
}
