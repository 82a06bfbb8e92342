/*
 * Hands the escaping to the engine's LogText, passing npos as second argument.
 */
#include "server/LogText.h"

#include "engine/platform/LogText.h"

namespace server {

std::string LogText::Printable(std::string_view text) {
    return engine::LogText::Printable(text, std::string_view::npos);
}

}  // namespace server
