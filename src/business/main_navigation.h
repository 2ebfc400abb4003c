#pragma once

namespace corvane {

// The main pages, in rail order. Nothing selects `database`; its page is an empty placeholder.
enum class MainNavigation { sessions, health, database };

} // namespace corvane
