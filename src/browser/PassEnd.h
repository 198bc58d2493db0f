#pragma once

// How a pass hands control back to the main loop.
enum class PassEnd { Next, Redraw, Restart };
