#pragma once

// Which shop a notice's button leads to.
enum class typePanelMoreCoin { coin = 0, hint = 1 };
