-- The caller's address a registration came from, kept while its account waits for its code:
-- registrations from an address are bounded by those of its accounts still waiting, and an
-- account never verified goes a day after it was registered. The counts of registrations by
-- address that bounded them before go.
ALTER TABLE users ADD COLUMN registered_from TEXT;
CREATE INDEX users_waiting_by_address ON users(registered_from, created_at) WHERE verified = 0;
CREATE INDEX users_waiting_by_age ON users(created_at) WHERE verified = 0;
DROP TABLE address_bounds;
