-- Keys kept before the runs of acts were drawn as they are now may name a first that a later act
-- builds on without having ended it: the server that first kept changes ended no key at a later
-- act, and since, a survey step or a note left the consent undoable and one adverse event ended
-- another's. None of them undoes any more: each answers its same words with its first reply and
-- refuses other words as kept before the upgrade, and the pictures they held go at this start.
ALTER TABLE call_keys ADD COLUMN kept_before_upgrade INTEGER NOT NULL DEFAULT 0;
UPDATE call_keys SET kept_before_upgrade = 1, correctable = 0;
DELETE FROM held_files;
