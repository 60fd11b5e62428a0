namespace plexon::db {}
