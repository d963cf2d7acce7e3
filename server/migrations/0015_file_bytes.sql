-- The bytes of each stored file, so that a participant's pictures and recordings count toward
-- what the study keeps for them. Files stored before are measured at the next start.
ALTER TABLE files ADD COLUMN bytes INTEGER;
