-- How many accounts were registered from each caller's address within its current window: past
-- the bound, registrations from that address wait for the window's end. A row whose window has
-- ended is deleted at the next registration.
CREATE TABLE address_bounds (
  address TEXT NOT NULL,
  what TEXT NOT NULL,
  window_start INTEGER NOT NULL,
  count INTEGER NOT NULL,
  PRIMARY KEY (address, what)
);
CREATE INDEX address_bounds_by_window ON address_bounds(window_start);
