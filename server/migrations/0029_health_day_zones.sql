-- A day of health data is kept with the time zone whose midnights split it ("Europe/Berlin"), so
-- that a phone in another zone, a new one or the same app installed again, knows which days to
-- send again split its own way. NULL where the zone is not known: a day kept before zones were,
-- or sent by a call that names none.
ALTER TABLE records ADD COLUMN zone TEXT;
