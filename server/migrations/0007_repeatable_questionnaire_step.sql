-- The question the last step of a questionnaire answered, while that step may still come again
-- (its reply lost, the app sends it once more); empty once anything else has happened since.
ALTER TABLE questionnaire_positions ADD COLUMN repeatable_position INTEGER;
